function Main()
    local mgr = EntityMgr.new()
    local made = mgr:CreateEntity()
    mgr = nil
    collectgarbage()
    Debug.Log(made.Name)
end
