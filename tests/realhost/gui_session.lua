-- Run by ardour7-lua: makes and saves the session that the GUI test opens: one stereo track,
-- "Track", on the dummy backend's pink noise (the device the prepared configuration starts, so
-- Ardour asks nothing when it opens the session). Ardour's own resonant low pass gives the noise a
-- peak at 2.5 kHz for the Smoother to cut, and Ulvaren's Limiter drives it into reduction. The
-- track monitors its input, so the sound flows through Ulvaren while the transport stands still.
io.stdout:setvbuf("no")

local steps = dofile(os.getenv("ULV_REALHOST_DIR") .. "/session_steps.lua")
local fail = steps.fail

steps.start_engine("Pink Noise")
local s, track = steps.session_with_track(os.getenv("ULV_SESSION_DIR"), "ulvaren-gui")

local proc = ARDOUR.LuaAPI.new_plugin(s, "Ulvaren", ARDOUR.PluginType.VST3, "")
if proc:isnil() then fail("plug-in not found") end
if track:add_processor_by_index(proc, 0, nil, true) ~= 0 then fail("could not add the plug-in") end
-- Ulvaren's parameter indices, as Ardour lists them.
local kSmootherDepth, kNode4Threshold, kLimiterThreshold = 2, 19, 40
-- The Smoother at full depth, node 4 (at the peak's 2.5 kHz) down to a 1 dB threshold; the
-- Limiter's threshold at -18 dB, far under the noise's peaks, so that it reduces all the time.
for index, value in pairs({[kSmootherDepth] = 100, [kNode4Threshold] = 1, [kLimiterThreshold] = -18}) do
  if not ARDOUR.LuaAPI.set_processor_param(proc, index, value) then fail("could not set parameter " .. index) end
end
-- In front of Ulvaren: high pass off; a 12 dB/octave low pass at 2.5 kHz with the filter's
-- highest resonance, 6 (a peak of about 15 dB).
steps.insert_first(s, track, "ACE High/Low Pass Filter", {[0] = 0, [3] = 1, [4] = 2500, [5] = 6, [6] = 1})

steps.monitor_input(track)
steps.wait_for_inputs(track)
s:save_state("", false, false, false, false, false)
print("SAVED")
os.exit(0)
