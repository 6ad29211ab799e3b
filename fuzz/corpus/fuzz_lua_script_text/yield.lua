coroutine.yield(1)
function Update() coroutine.yield() end
