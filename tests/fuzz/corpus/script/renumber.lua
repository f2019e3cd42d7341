function Main()
    local e = Core.EntityMgr:GetEntity(ScriptEntity.ID)
    local ok = pcall(function() e.Id = 4000 end)
    ok = pcall(function() e.Id = -1 end)
    ok = pcall(function() e.Id = 0 end)
end
