-- Bytecode built by the script itself, then loaded: LuaJIT does not verify it.
local ok, dump = pcall(function() return string.dump(function() return 1 end) end)
if ok and dump then
    local f = load(dump) or loadstring(dump)
    if f then f() end
end
function Main()
    for i = 1, 200 do local m = EntityMgr.new() end
end
