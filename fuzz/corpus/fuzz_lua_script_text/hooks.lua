count = 0
function Update(dt) count = count + dt end
