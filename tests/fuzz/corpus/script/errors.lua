function Main()
    local ok, err = pcall(function() return Core.EntityMgr:GetEntity("x") end)
    Debug.Log(tostring(ok) .. tostring(err))
    ok, err = pcall(Vec2.new, "a", {}, nil)
    Debug.Log(tostring(err))
    ok, err = pcall(function() local t = Transform.new(); t.Position = 5 end)
    error(setmetatable({}, {__tostring = function() return "custom" end}))
end
function Update()
    error("update failed")
end
