local v = CreateVector() v.X = 1 local p = CreatePoint() CreateArrayTableVar({}, 1, 2, 3)
function Update(dt) return v, p, CreateColor(), string.rep("ab", 10) end
