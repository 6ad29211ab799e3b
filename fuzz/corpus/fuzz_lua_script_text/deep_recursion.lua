local function f() return 1 + f() end
pcall(f)
local deep = ("a?"):rep(300)
pcall(string.match, ("a"):rep(300), deep)
function Update() f() end
