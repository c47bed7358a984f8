-- Steps the headless session scripts share; each script loads them with dofile from the folder
-- ardour_common.sh names in ULV_REALHOST_DIR (ardour7-lua runs a script on its own).
local steps = {}

function steps.fail(why)
  print("FAIL: " .. why)
  os.exit(1)
end

-- The dummy backend at 48 kHz in 1024-frame cycles, on the named device.
function steps.start_engine(device)
  local backend = AudioEngine:set_backend("None (Dummy)", "", "")
  if not backend then steps.fail("no dummy backend") end
  backend:set_device_name(device)
  backend:set_sample_rate(48000)
  backend:set_buffer_size(1024)
  if AudioEngine:start(false) ~= 0 then steps.fail("the engine did not start") end
end

-- A new session in dir with one stereo track, "Track"; returns both.
function steps.session_with_track(dir, name)
  local s = create_session(dir, name, 48000)
  if not s then steps.fail("no session") end
  local tracks = s:new_audio_track(2, 2, nil, 1, "Track", ARDOUR.PresentationInfo.max_order,
                                   ARDOUR.TrackMode.Normal, true)
  if tracks:size() ~= 1 then steps.fail("no track") end
  return s, tracks:front()
end

-- Puts one of Ardour's own Lua plug-ins first on the track, its parameters (index = value) set.
function steps.insert_first(s, track, name, params)
  local p = ARDOUR.LuaAPI.new_plugin(s, name, ARDOUR.PluginType.Lua, "")
  if p:isnil() then steps.fail(name .. " not found") end
  if track:add_processor_by_index(p, 0, nil, true) ~= 0 then steps.fail("could not add " .. name) end
  for index, value in pairs(params) do
    if not ARDOUR.LuaAPI.set_processor_param(p, index, value) then steps.fail(name .. ": parameter " .. index) end
  end
end

-- The track plays its input, also while the transport stands still. The control takes the value
-- in a process cycle of its own: a session saved before that keeps the old one.
function steps.monitor_input(track)
  local control = track:monitoring_control()
  control:set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
  for _ = 1, 250 do
    if control:get_value() == ARDOUR.MonitorChoice.MonitorInput then return end
    ARDOUR.LuaAPI.usleep(20000)
  end
  steps.fail("the track does not monitor its input")
end

-- Ardour connects a new track's inputs to the capture ports on a thread of its own: an export
-- started before that records silence.
function steps.wait_for_inputs(track)
  local function connected()
    return track:input():audio(0):connected() and track:input():audio(1):connected()
  end
  for _ = 1, 250 do
    if connected() then return end
    ARDOUR.LuaAPI.usleep(20000)
  end
  if not connected() then steps.fail("the track's inputs were never connected") end
end

-- Exports the first frames of the session through the named export preset as dir/name.wav, then
-- says so; the test reads the file.
function steps.export(s, preset, dir, name, frames)
  local export = s:simple_export()
  if not export:set_preset(preset) then steps.fail("export preset not found") end
  export:set_folder(dir)
  export:set_name(name)
  export:set_range(0, frames)
  if not export:check_outputs() then steps.fail("nothing to export") end
  if not export:run_export() then steps.fail("export failed") end
  print("EXPORTED")
end

-- Waits up to 2 s for a latency to reach Ardour (a plug-in's report arrives at its idle tick),
-- prints it and leaves: closing a session after an export crashes this Ardour version.
function steps.report_latency_and_leave(proc)
  for _ = 1, 100 do
    if proc:signal_latency() ~= 0 then break end
    ARDOUR.LuaAPI.usleep(20000)
  end
  print("LATENCY " .. proc:signal_latency())
  os.exit(0)
end

return steps
