#include "script/Lua_Prelude.h"

// Value tables carry their fields with neutral values, so a script reading one the engine has not
// filled gets numbers rather than nil. The array creators fill the table the engine passes (or a
// new one) with their remaining arguments from index 1 on.
const char* const kScriptPrelude = R"lua(
local function Creator(kind, fields)
    return function()
        local t = { className = kind }
        if fields then
            for k, v in pairs(fields) do t[k] = v end
        end
        return t
    end
end

CreatePoint = Creator("Point2D", { X = 0, Y = 0 })
CreateVector = Creator("Vector2D", { X = 0, Y = 0 })
CreateColor = Creator("Color", { R = 0, G = 0, B = 0, A = 1 })
CreateSize = Creator("Size", { Width = 0, Height = 0 })
CreateMatrix = Creator("Matrix")
CreateBRECT_C = Creator("BRECT_C")
CreateDGEO_C = Creator("DGEO_C")
CreateCIR_C = Creator("CIR_C")
CreateLNS_C = Creator("LNS_C")
CreateTMAP_C = Creator("TMAP_C")
CreateTMAP_DATA = Creator("TMAP_DATA")
CreateTMAP_DATA_BASE = Creator("TMAP_DATA_BASE")

local function FillArray(kind, t, ...)
    if type(t) ~= "table" then t = {} end
    local values = { ... }
    for i = 1, select("#", ...) do t[i] = values[i] end
    t.className = kind
    return t
end

function CreateArrayTable(t, ...) return FillArray("ArrayTable", t, ...) end
function CreateArrayTableVar(t, ...) return FillArray("ArrayTableVar", t, ...) end
)lua";
