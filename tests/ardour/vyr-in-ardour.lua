-- Run by ardour7-lua: a session on the dummy backend, one stereo track fed by the backend's
-- sine generator, Vyr as its first plug-in. Exits non-zero when anything is off.
io.stdout:setvbuf ("no")
local sessionDir = arg and arg[1] or "/tmp/vyr-ardour-session"

local function fail (message)
    print ("FAIL: " .. message)
    os.exit (1)
end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if not backend then fail ("no dummy backend") end
backend:set_device_name ("Sine Wave")
backend:set_sample_rate (48000)
backend:set_buffer_size (512)
if AudioEngine:start (false) ~= 0 then fail ("audio engine did not start") end

if not create_session (sessionDir, "vyr-check", 48000) then fail ("no session") end

local tracks = Session:new_audio_track (2, 2, nil, 1, "Vyr", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local track = tracks:front ()
-- Ardour connects new tracks to the physical inputs in the background, and on a busy machine a
-- connection made here can race with it; try for a few seconds before calling it a failure.
for c = 0, 1 do
    local port = track:input ():audio (c)
    for _ = 1, 50 do
        if port:connected () then break end
        port:connect ("system:capture_" .. (c + 1))
        if not port:connected () then ARDOUR.LuaAPI.usleep (100000) end
    end
    if not port:connected () then fail ("track input " .. c .. " not connected to the generator") end
end
track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

local function settledPeak ()
    local peak = -200
    for _ = 1, 10 do
        ARDOUR.LuaAPI.usleep (100000)
        peak = math.max (track:peak_meter ():meter_level (0, ARDOUR.MeterType.MeterPeak),
                         track:peak_meter ():meter_level (1, ARDOUR.MeterType.MeterPeak))
    end
    return peak
end

local dry = settledPeak ()
print (string.format ("generator peak %.1f dBFS", dry))
if dry < -40 then fail ("the generator gives no signal") end

local plugin = ARDOUR.LuaAPI.new_plugin (Session, "Vyr", ARDOUR.PluginType.VST3, "")
if plugin:isnil () then fail ("Ardour did not find Vyr among its VST3 plug-ins") end
if track:add_processor_by_index (plugin, 0, nil, true) ~= 0 then fail ("could not add Vyr to the track") end

local insert = plugin:to_insert ()
local vyr = insert:plugin (0)
local latency = insert:signal_latency ()
print ("plug-in", vyr:name (), "parameters", vyr:parameter_count (), "latency", latency)
if vyr:name () ~= "Vyr" then fail ("wrong plug-in name " .. vyr:name ()) end
if vyr:parameter_count () < 5 then fail ("the processor's own parameters are missing") end
if latency < 960 then fail ("latency below the 20 ms the plug-in reports at 48 kHz") end

local wet = settledPeak ()
print (string.format ("through Vyr peak %.1f dBFS", wet))
if wet ~= wet or wet < dry - 24 or wet > dry + 12 then fail ("output level not sensible") end

-- The script's references to the session's objects go before the session does: collected
-- after close_session () deletes it, their destructors would read the freed session (a crash
-- at exit, now and then).
tracks, track, plugin, insert, vyr = nil, nil, nil, nil, nil
collectgarbage ()
close_session ()
print ("OK")
