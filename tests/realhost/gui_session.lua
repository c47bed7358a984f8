-- Run by ardour7-lua: makes and saves the session that the GUI test opens: one stereo track,
-- "Track", carrying Ulvaren, on the dummy backend's silent device (the device the prepared
-- configuration starts, so Ardour asks nothing when it opens the session).
io.stdout:setvbuf("no")

local steps = dofile(os.getenv("ULV_REALHOST_DIR") .. "/session_steps.lua")
local fail = steps.fail

steps.start_engine("Silence")
local s, track = steps.session_with_track(os.getenv("ULV_SESSION_DIR"), "ulvaren-gui")

local proc = ARDOUR.LuaAPI.new_plugin(s, "Ulvaren", ARDOUR.PluginType.VST3, "")
if proc:isnil() then fail("plug-in not found") end
if track:add_processor_by_index(proc, 0, nil, true) ~= 0 then fail("could not add the plug-in") end
s:save_state("", false, false, false, false, false)
print("SAVED")
os.exit(0)
