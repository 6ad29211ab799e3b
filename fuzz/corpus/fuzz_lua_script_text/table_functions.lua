local t = {}
for i = 1, 1000 do t[i] = (i * 7919) % 101 end
table.sort(t)
table.sort(t, function(a, b) return a > b end)
table.insert(t, 1, 0)
table.insert(t, -5, 0)
table.remove(t, 1)
local s = table.concat(t, ",", 1, 10)
local m = table.maxn(t)
table.foreach({a = 1}, function(k, v) end)
table.foreachi(t, function(i, v) if i > 3 then return v end end)
function Update() table.insert(t, 1, 0) table.remove(t, 1) end
