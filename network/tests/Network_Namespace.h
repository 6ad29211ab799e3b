// A network namespace of the program's own, for runs that need the real discovery port, broadcasts or
// hosted sessions without anything leaving the machine: the program re-runs itself under `unshare`
// with only the loopback up, so everything it sends stays in 127.0.0.0/8 and port 3000 is its own.
#pragma once

#include <string>
#include <vector>

namespace NetTest {

// Outside a namespace, re-runs this program with the same arguments inside a new one (and does not
// return); inside, brings the loopback up. Empty once inside with the loopback up, otherwise why no
// namespace can be had (the program then goes on where it is).
std::string EnterNetworkNamespace(int argc, char** argv);

// The path of this program.
std::string SelfPath();

// The arguments as an argv for exec: pointers into them, ending in a null.
std::vector<char*> Pointers(std::vector<std::string>& arguments);

}  // namespace NetTest
