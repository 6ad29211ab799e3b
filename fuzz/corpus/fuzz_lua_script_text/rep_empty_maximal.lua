local s = string.rep("", 2^31 - 1)
function Update() s = ("x"):rep(0) .. s:rep(2^31 - 1) end
