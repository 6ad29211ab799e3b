// The network-record readers on arbitrary bytes, as a peer would send them: an object of one of the
// classes that read records of their own, made while a harness game runs, reads a creation record
// and sync records from the input; a script named by a record reads the values that follow through
// LoadNetworkData. The object goes with the input, so each input frees what it made. Input: byte 0
// picks the class, byte 1 the records (bit 0 a creation record first, bits 1 and 2 how many sync
// records), the rest is the message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Lua_GameScripts.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "script/Lua_ScriptEngine.h"

namespace {

// The script a record may name ("net.lua"): every hook reads back what the sender added.
const char* const kRecordScript = R"(
function Constructor() end
function NetworkLoad() loaded = { self:LoadNetworkData() } end
function NetworkSyncReceive() synced = { self:LoadNetworkData() } end
)";

const char* const kClasses[] = {"Ludora::GameObject", "Ludora::Sprite", "Ludora::Text", "Ludora::Sound"};

struct Setup {
    std::unique_ptr<Ludora::Testing::GameHarness> harness;
    std::unique_ptr<ScriptEngine> scripts;
};

Setup& Running() {
    // Never destroyed: the game and its script state outlive every input, up to the exit.
    static Setup& setup = *new Setup();
    if (setup.harness) return setup;
    auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
    factory->AddLevel("one", [](unsigned) { return Ludora::Testing::MakeBasicLevel("one", 1); });
    setup.harness = std::make_unique<Ludora::Testing::GameHarness>(factory);
    setup.harness->GetGame().SetDrawingEnabled(false);
    setup.harness->Step(2);
    // Scripts come from a folder of this target's own, in a script state made after the game's.
    static const std::string folder = CoreTesting::MakeTemporaryFolder("lud-fuzz-network").string();
    std::atexit([] { std::filesystem::remove_all(folder); });
    std::ofstream(folder + "/net.lua", std::ios::binary) << kRecordScript;
    ScriptEngineSettings settings = MakeGameScriptSettings([](const Core::String&) {});
    settings.scriptsFolder = Core::String(folder) + "\\";
    setup.scripts = std::make_unique<ScriptEngine>(std::move(settings));
    return setup;
}

}  // namespace

// The game needs a window: run under xvfb-run. It starts before the first input, outside the
// time limit of each one.
namespace {
bool g_hasDisplay = false;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_hasDisplay = std::getenv("DISPLAY") != nullptr;
    if (g_hasDisplay) Running();
    else std::fputs("fuzz_network_records: no DISPLAY, inputs are not run\n", stderr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!g_hasDisplay || size < 2 || size > (1u << 16)) return 0;
    const char* className = kClasses[data[0] % (sizeof(kClasses) / sizeof(kClasses[0]))];
    Ludora::GameObjectPtr object(
        dynamic_cast<Ludora::GameObject*>(ClassRegistry::GetInstance().CreateObject(className)));
    if (!object) std::abort();
    Core::MemoryFile message(data + 2, static_cast<int32_t>(size - 2));
    object->SetNetworkStream(&message);
    if (data[1] & 1) object->NetworkLoad(message);
    const int syncs = (data[1] >> 1) & 3;
    for (int i = 0; i < syncs && !message.Failed(); ++i) object->NetworkSyncReceive(message);
    object->SetNetworkStream(nullptr);
    return 0;
}
