a = {loadstring(string.dump(function() end))}
b = {load(function() return nil end)}
c = {pcall(setmetatable, _G, {__index = function() error("x") end})}
setmetatable(getfenv(0), {__index = function() error("y") end, __newindex = function() error("z") end})
