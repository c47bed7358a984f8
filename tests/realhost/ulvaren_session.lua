-- Run by ardour7-lua: a headless session on the dummy backend with one stereo track carrying
-- Ulvaren; lists its parameters, sets the ones asked for, plays the dummy's signal through it
-- (raised by the track's trim; with ULV_AMP_DB also band-limited to 20 kHz and raised further by
-- Ardour's own filter and amplifier in front of it), exports a 32-bit float WAV and reports the
-- latency Ardour knows. Settings come from the environment (see ardour_ulvaren.sh): ULV_DEVICE,
-- ULV_TRIM_DB, ULV_AMP_DB and ULV_PARAMS ("index=plain index=plain ...").
io.stdout:setvbuf("no")

local steps = dofile(os.getenv("ULV_REALHOST_DIR") .. "/session_steps.lua")
local fail = steps.fail

local frames = 96000
steps.start_engine(os.getenv("ULV_DEVICE"))
local s, track = steps.session_with_track(os.getenv("ULV_SESSION_DIR"), "ulvaren")

local proc = ARDOUR.LuaAPI.new_plugin(s, "Ulvaren", ARDOUR.PluginType.VST3, "")
if proc:isnil() then fail("plug-in not found") end
if track:add_processor_by_index(proc, 0, nil, true) ~= 0 then fail("could not add the plug-in") end
local plugin = proc:to_plugininsert():plugin(0)
print("PLUGIN " .. plugin:name())
for i = 0, plugin:parameter_count() - 1 do
  print(string.format("PARAM %d %s", i, plugin:parameter_label(i)))
end
print("LATENCY BEFORE " .. proc:signal_latency())
for index, value in string.gmatch(os.getenv("ULV_PARAMS") or "", "(%d+)=(%S+)") do
  if not ARDOUR.LuaAPI.set_processor_param(proc, tonumber(index), tonumber(value)) then
    fail("could not set parameter " .. index)
  end
end
local amp_db = tonumber(os.getenv("ULV_AMP_DB") or "")
if amp_db then
  steps.insert_first(s, track, "ACE Amplifier", {[0] = amp_db})
  -- High pass off, the steepest low pass at 20 kHz.
  steps.insert_first(s, track, "ACE High/Low Pass Filter", {[0] = 0, [3] = 4, [4] = 20000, [6] = 1})
end
track:trim_control():set_value(10 ^ (tonumber(os.getenv("ULV_TRIM_DB") or "0") / 20),
                               PBD.GroupControlDisposition.NoGroup)

steps.monitor_input(track)
steps.wait_for_inputs(track)
steps.export(s, os.getenv("ULV_EXPORT_PRESET"), os.getenv("ULV_EXPORT_DIR"), "ulvaren", frames)
steps.report_latency_and_leave(proc)
