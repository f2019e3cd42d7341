function Main()
    local t = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetTransform()
    pcall(function() t:SetPosX(1e39) end)
    pcall(function() t.Scale = Vec2.new(1/0, 0/0, -1e300) end)
    pcall(function() Core.EntityMgr:GetEntity(ScriptEntity.ID):GetGraphics():SetZIndex(2147483647) end)
end
