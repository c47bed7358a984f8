-- Run by ardour7-lua: a headless session on the dummy backend with one stereo track carrying the
-- plug-in; lists its parameters, sets its gain, plays the dummy's test tone through it, exports a
-- 32-bit float WAV, then switches the plug-in's latency and reports what Ardour then knows of it.
-- Settings come from the environment (see ardour_test_gain.sh).
io.stdout:setvbuf("no")

local steps = dofile(os.getenv("ULV_REALHOST_DIR") .. "/session_steps.lua")
local fail = steps.fail

local session_dir = os.getenv("ULV_SESSION_DIR")
local export_dir = os.getenv("ULV_EXPORT_DIR")
local plugin_name = os.getenv("ULV_PLUGIN_NAME")
local gain_db = tonumber(os.getenv("ULV_GAIN_DB"))
local preset = os.getenv("ULV_EXPORT_PRESET")
local frames = 96000

-- The dummy's "Sine Wave" device feeds a steady tone into every capture port.
steps.start_engine("Sine Wave")
local s, track = steps.session_with_track(session_dir, "realhost")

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

steps.wait_for_inputs(track)
steps.export(s, preset, export_dir, "realhost", frames)

-- The latency switch arrives on Ardour's audio thread (its only path for parameter changes) and
-- Ardour offers no run loop while no editor is open: the new latency must still reach it.
print("LATENCY BEFORE " .. proc:signal_latency())
if not ARDOUR.LuaAPI.set_processor_param(proc, 1, 1) then fail("could not switch the latency") end
steps.report_latency_and_leave(proc)
