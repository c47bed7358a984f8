-- Run by ardour7-lua: a headless session on the dummy backend with one stereo track carrying the
-- plug-in; lists its parameters, sets its gain, plays the dummy's test tone through it, exports a
-- 32-bit float WAV, then switches the plug-in's latency and reports what Ardour then knows of it.
-- Settings come from the environment (see run_ardour_test.sh).
io.stdout:setvbuf("no")

local function fail(why)
  print("FAIL: " .. why)
  os.exit(1)
end

local session_dir = os.getenv("ULV_SESSION_DIR")
local export_dir = os.getenv("ULV_EXPORT_DIR")
local plugin_name = os.getenv("ULV_PLUGIN_NAME")
local gain_db = tonumber(os.getenv("ULV_GAIN_DB"))
local preset = os.getenv("ULV_EXPORT_PRESET")
local frames = 96000

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
if not backend then fail("no dummy backend") end
-- The dummy's "Sine Wave" device feeds a steady tone into every capture port.
backend:set_device_name("Sine Wave")
backend:set_sample_rate(48000)
backend:set_buffer_size(1024)
if AudioEngine:start(false) ~= 0 then fail("the engine did not start") end

local s = create_session(session_dir, "realhost", 48000)
if not s then fail("no session") end
local tracks = s:new_audio_track(2, 2, nil, 1, "Track", ARDOUR.PresentationInfo.max_order,
                                 ARDOUR.TrackMode.Normal, true)
if tracks:size() ~= 1 then fail("no track") end
local track = tracks:front()

local proc = ARDOUR.LuaAPI.new_plugin(s, plugin_name, ARDOUR.PluginType.VST3, "")
if proc:isnil() then fail("plug-in not found: " .. plugin_name) end
if track:add_processor_by_index(proc, 0, nil, true) ~= 0 then fail("could not add the plug-in") end
local plugin = proc:to_plugininsert():plugin(0)
print("PLUGIN " .. plugin:name())
for i = 0, plugin:parameter_count() - 1 do
  print(string.format("PARAM %d %s", i, plugin:parameter_label(i)))
end
if not ARDOUR.LuaAPI.set_processor_param(proc, 0, gain_db) then fail("could not set the gain") end

-- Monitor the input, so the live tone passes through the plug-in during the export.
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

-- Ardour connects a new track's inputs to the capture ports on a thread of its own: an export
-- started before that records silence.
local function inputs_connected()
  return track:input():audio(0):connected() and track:input():audio(1):connected()
end
for _ = 1, 250 do
  if inputs_connected() then break end
  ARDOUR.LuaAPI.usleep(20000)
end
if not inputs_connected() then fail("the track's inputs were never connected") end
local export = s:simple_export()
if not export:set_preset(preset) then fail("export preset not found") end
export:set_folder(export_dir)
export:set_name("realhost")
export:set_range(0, frames)
if not export:check_outputs() then fail("nothing to export") end
if not export:run_export() then fail("export failed") end
print("EXPORTED")

-- The latency switch arrives on Ardour's audio thread (its only path for parameter changes) and
-- Ardour offers no run loop while no editor is open: the new latency must still reach it.
print("LATENCY BEFORE " .. proc:signal_latency())
if not ARDOUR.LuaAPI.set_processor_param(proc, 1, 1) then fail("could not switch the latency") end
for _ = 1, 100 do
  if proc:signal_latency() ~= 0 then break end
  ARDOUR.LuaAPI.usleep(20000)
end
print("LATENCY " .. proc:signal_latency())
-- Closing a session after an export crashes this Ardour version: leave at once, export kept.
os.exit(0)
