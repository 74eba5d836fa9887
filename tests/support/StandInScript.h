// Runs the server stand-in's scripts (tools/standin) in a native test and
// reads what they print.
#pragma once

#include <doctest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace standin {
struct Built {
    int code = 0;
    std::vector<unsigned char> body;

    int Length() const { return static_cast<int>(body.size()); }
    const unsigned char* Body() const { return body.empty() ? nullptr : body.data(); }
};

// Everything the shell command prints; it must end with status 0.
inline std::string Output(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    REQUIRE(pipe != nullptr);
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    CHECK(pclose(pipe) == 0);
    return out;
}

// The notification that tools/standin/SCRIPT.py prints for the arguments:
// its code and its body in hex ("-" for none).
inline Built RunScript(const std::string& script, const std::string& arguments)
{
    std::istringstream in(Output("/usr/bin/python3 -B " RILO_ROOT "/tools/standin/" + script + ".py " + arguments));
    Built built;
    std::string hex;
    in >> built.code >> hex;
    for (size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
        built.body.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return built;
}
} // namespace standin
