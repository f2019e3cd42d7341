function Main()
    local mgr = Core.EntityMgr
    local made = mgr:CreateEntity()
    made.Name = "Temp"
    made.IsActive = true
    mgr:ResetEntity(made)
    mgr:DeleteEntity(made)
    Debug.Log(tostring(mgr:GetEntity(2500)) .. tostring(mgr:GetEntity(-1)))
    Debug.LogVal(EntityMgr.GetSelected())
    for i = 0, 10 do
        local e = mgr:GetEntity(i)
        if e and e:GetTransform() then e:GetTransform():SetPosY(i) end
    end
end
