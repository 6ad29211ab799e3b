local t = {}
for k, v in ("a=1, b=2, c=3"):gmatch("(%w+)=(%w+)") do t[k] = v end
local s = ("THE (quick) fox"):gsub("%f[%a]%a+", function(w) return w:lower() end)
local a, b, c = ("f(a(b)c)d"):find("(%b())(.)")
local d = ("hello world"):gsub("(o)", "%1%1", 1)
local e = ("x = 1"):match("^(%w+)%s*=%s*(%d+)$")
local f = ("abab"):match("(ab)%1")
local g = ("a.b"):find(".", 1, true)
for w in ("one two"):gfind("%a+") do t[#t + 1] = w end
function Update() return ("  trim  "):match("^%s*(.-)%s*$"), ("[%]]"):gsub("[%[%]]", {["["] = "<", ["]"] = ">"}) end
