function Main()
    local e = Core.EntityMgr:GetEntity(ScriptEntity.ID)
    local t = e:GetTransform()
    t.Position = Vec2.new(1, 2, 3)
    t.Scale = Vec2.new(2, 2, 1)
    t:SetRotZ(45)
    local r = e:GetRigidBody()
    r.Velocity = Vec2.new(0.5, -1, 0)
    r.Mass = 2.5
    r.IsDynamic = true
    local c = e:GetCollider()
    c.Width = 1.5
    c.Height = 0.5
    c.Type = 1
    local g = e:GetGraphics()
    g.TexName = "Fuzz"
    g.RGB = Vec2.new(1, 0.5, 0.25)
    g:SetZIndex(3)
    g:SetLayerType(2)
    local a = e:GetAnimator()
    a.Width = 2
    a.Height = 2
    a.Loop = true
    e:GetCamera().Zoom = 3
    e:GetCamera().Main = true
    e.Name = "Scripted"
    e.Tag = "Player"
end
function Update()
    local t = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetTransform()
    t:SetPosX(t:GetPosX() + Time.GetStep(Core.Time))
end
