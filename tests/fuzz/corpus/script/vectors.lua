local a, b = Vec2.new(1, 2, 3), Vec2.new(4, 5, 6)
local c = a + b - (a * 2) / 3
c:Normalize()
Debug.LogVal(c:Length() + a:Dot(b) + a:Length_Squared())
Debug.Log(tostring(a == b) .. tostring(a < b) .. tostring(a <= b))
local d = -Vec2.new()
d.X = 0 / 0
Debug.LogVal(d.X)
