local t = {} for i = 1, 100 do t[i] = string.rep("x", 1048576) .. i end
