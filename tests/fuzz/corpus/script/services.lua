function Main()
    local audio = Core.AudioSys
    audio:LoadSound("SFX_Missing")
    local channel = audio:PlaySound("SFX_Missing", 0.5)
    audio:SetChannelVolume(channel, 0.25)
    Debug.Log(tostring(audio:IsPlaying(channel)))
    audio:StopChannel(channel)
    audio:StopAllChannel()
    audio:UnloadSound("SFX_Missing")
    Debug.LogVal(AudioSys.dbToVolume(-20) + audio:VolumeTodb(0.5))
    Debug.LogVal(Core.Time:GetDT())
    local engine = Engine.GetEngine()
    engine:SetGameActive(engine:IsGameActive())
    SceneMgr.GetSceneMgr():NextScene("Fuzz")
end
function Update()
    Engine.GetEngine():Update()
end
