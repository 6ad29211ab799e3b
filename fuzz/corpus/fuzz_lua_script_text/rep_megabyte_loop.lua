while true do local s = string.rep("x", 1048576) end
