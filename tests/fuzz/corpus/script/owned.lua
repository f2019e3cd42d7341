local made = {Physics.new(), Editor.new(), GraphicsMgr.new(), Script.new(), AudioSys.new(), Entity.new(),
              Transform.new(), RigidBody.new(), Collider.new(), Graphics.new(), Animator.new(), Camera.new(),
              Text.new()}
made[7].Position = Vec2.new(1, 1, 1)
made[12].Zoom = 2
made[13].Input = "text"
made = nil
collectgarbage()
