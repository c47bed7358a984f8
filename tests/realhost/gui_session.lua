-- Run by ardour7-lua: makes and saves the session that the GUI test opens: one stereo track,
-- "Track", carrying Ulvaren, on the dummy backend's silent device (the device the prepared
-- configuration starts, so Ardour asks nothing when it opens the session).
io.stdout:setvbuf("no")

local function fail(why)
  print("FAIL: " .. why)
  os.exit(1)
end

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
if not backend then fail("no dummy backend") end
backend:set_device_name("Silence")
backend:set_sample_rate(48000)
backend:set_buffer_size(1024)
if AudioEngine:start(false) ~= 0 then fail("the engine did not start") end

local s = create_session(os.getenv("ULV_SESSION_DIR"), "ulvaren-gui", 48000)
if not s then fail("no session") end
local tracks = s:new_audio_track(2, 2, nil, 1, "Track", ARDOUR.PresentationInfo.max_order,
                                 ARDOUR.TrackMode.Normal, true)
if tracks:size() ~= 1 then fail("no track") end
local proc = ARDOUR.LuaAPI.new_plugin(s, "Ulvaren", ARDOUR.PluginType.VST3, "")
if proc:isnil() then fail("plug-in not found") end
if tracks:front():add_processor_by_index(proc, 0, nil, true) ~= 0 then fail("could not add the plug-in") end
s:save_state("", false, false, false, false, false)
print("SAVED")
os.exit(0)
