local s = ("a"):rep(40)
s:find(("a-"):rep(25) .. "b")
function Update() s:match(("a*"):rep(25) .. "b") end
