#pragma once
// Ludora::LiveCount: the number of live objects of a class, kept by a member of each, so that tests can
// tell whether the objects of a session outlive it.

#include <atomic>
#include <cstdint>

namespace Ludora {

template <class Owner>
class LiveCount {
public:
    LiveCount() { s_count.fetch_add(1); }
    LiveCount(const LiveCount&) { s_count.fetch_add(1); }
    LiveCount& operator=(const LiveCount&) { return *this; }
    ~LiveCount() { s_count.fetch_sub(1); }

    static int32_t Get() { return s_count.load(); }

private:
    static inline std::atomic<int32_t> s_count{0};
};

}  // namespace Ludora
