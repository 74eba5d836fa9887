// Byte helpers shared by the cipher, codec and log suites.
#pragma once

#include "afx/afxtypes.h"

#include <random>
#include <string>
#include <vector>

typedef std::vector<BYTE> Bytes;

inline Bytes FromHex(const std::string& hex)
{
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline Bytes RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes out(n);
    for (BYTE& b : out)
        b = static_cast<BYTE>(rng());
    return out;
}

// A path the Win32 build can open too: Wine maps the Unix root to drive Z:.
inline std::string HostPath(const std::string& unixPath)
{
#ifdef _WIN32
    return "Z:" + unixPath;
#else
    return unixPath;
#endif
}
