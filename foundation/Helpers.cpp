/*
 * Integer, string, path, hex and adapter-list helpers that work on their arguments alone, except
 * for MakeRandomId, which draws on system randomness. ComposePath copies out the ranges that
 * SplitPath measures, and MakeRandomId turns the output of FillRandomBytes into text with
 * BytesToHex. MapOSVersion and SelectEthernetAddresses take facts that a caller has already
 * gathered.
 */
#include "foundation/Helpers.h"

#include "afx/AfxString.h"

#include <cstring>
#include <random>

// Counts the shifts that bring n down to 1, which rounds down: 1000 takes 9. Zero, one and
// negative values skip the loop and give 0.
int IntLog2(int n)
{
    int halvings = 0;
    while (n > 1) {
        n >>= 1;
        ++halvings;
    }
    return halvings;
}

int PowerOfTwo(int n)
{
    if (n <= 0)
        return 1;
    if (n >= 32)
        return 0;
    // The checks above keep the shift within 1 to 31. At 31 the sign bit is set, so the int result
    // is negative.
    return static_cast<int>(1u << n);
}

void CopyBounded(char* target, const char* source, int limit)
{
    if (!target || !source)
        return;
    if (limit == -1) {
        std::strcpy(target, source);
        return;
    }
    if (limit > 0)
        std::strncpy(target, source, static_cast<size_t>(limit));
}

namespace {
// Where each part of a path starts, found the way the C library splits paths,
// double-byte aware so that a trail byte 0x5C is never a separator.
struct PathSplit {
    size_t driveEnd, dirEnd, nameEnd, end;
};

PathSplit SplitPath(const char* path)
{
    const size_t length = std::strlen(path);
    // For "C:\dir\a.b.txt" the four ends come out as 2, 7, 10 and 14: only the last dot starts the
    // extension.
    PathSplit s{0, 0, 0, length};
    if (length >= 2 && path[1] == ':' && !afx::IsLeadByte936(static_cast<unsigned char>(path[0])))
        s.driveEnd = 2;
    size_t lastSeparator = s.driveEnd;
    size_t lastDot = std::string::npos;
    for (size_t p = s.driveEnd; p < length;) {
        const unsigned char c = static_cast<unsigned char>(path[p]);
        if (afx::CharSize936(path, p, length) == 2) {
            p += 2;
            continue;
        }
        if (c == '\\' || c == '/') {
            lastSeparator = p + 1;
            // A dot seen before a separator belonged to a folder name, so "C:\a.b\file" has no
            // extension.
            lastDot = std::string::npos;
        } else if (c == '.') {
            lastDot = p;
        }
        ++p;
    }
    s.dirEnd = lastSeparator;
    s.nameEnd = lastDot != std::string::npos ? lastDot : length;
    return s;
}
}

BOOL ComposePath(LPCSTR path, int parts, char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return FALSE;
    out[0] = '\0';
    if (!path)
        return FALSE;
    const PathSplit s = SplitPath(path);
    // Part i runs from bounds[i] to bounds[i + 1] and is selected by bit i of parts, so this order
    // must match the PATH_ values.
    const size_t bounds[5] = {0, s.driveEnd, s.dirEnd, s.nameEnd, s.end};
    size_t used = 0;
    for (int part = 0; part < 4; ++part) {
        if (!(parts & (1 << part)))
            continue;
        const size_t n = bounds[part + 1] - bounds[part];
        // The >= keeps one byte for the terminator: the 7 characters of "C:\dir\" need an outSize
        // of 8.
        if (used + n >= outSize) {
            out[0] = '\0';
            return FALSE;
        }
        std::memcpy(out + used, path + bounds[part], n);
        used += n;
    }
    out[used] = '\0';
    return TRUE;
}

BOOL BytesToHex(const BYTE* bytes, int count, char* text, size_t textSize)
{
    if (count <= 0)
        return TRUE;
    if (!bytes || !text)
        return FALSE;
    static const char digits[] = "0123456789abcdef";
    size_t used = strnlen(text, textSize);
    if (used == textSize)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        // A pair and the terminator must both fit: with textSize 5, empty text takes two pairs and
        // the third is refused.
        if (used + 2 >= textSize) {
            text[used] = '\0';
            return FALSE;
        }
        text[used++] = digits[bytes[i] >> 4];
        text[used++] = digits[bytes[i] & 0x0F];
    }
    text[used] = '\0';
    return TRUE;
}

DWORD MapOSVersion(const OSVersionFacts& f)
{
    DWORD flags = 0;
    if (f.platform == 0)
        return 0x1;
    if (f.platform == 1) {
        if (f.major == 4 && f.minor == 0)
            flags = OS_WIN95;
        else if (f.major == 4 && f.minor == 10)
            flags = OS_WIN98;
        else if (f.major == 4 && f.minor == 90)
            flags = OS_WINME;
        return flags;
    }
    if (f.platform != 2)
        return 0;
    if (f.major <= 4)
        flags = OS_NT4;
    else if (f.major == 5 && f.minor == 0)
        flags = OS_NT50;
    else if (f.major == 5 && f.minor == 1)
        flags = OS_NT51;
    else if (f.major == 6 && f.minor == 0)
        flags = OS_NT60;
    else if (f.major == 6 && f.minor == 1)
        flags = OS_NT61;
    else if (f.major == 6 && f.minor == 2)
        flags = OS_NT62;
    else if (f.major > 6)
        flags = OS_NT_ABOVE6;
    // The type from the version record takes precedence; the registry text is used only without
    // it. Version 6.1 with product type 3 gives 0x100 | 0x40000 = 0x40100.
    if (f.haveProductType) {
        if (f.productType == 1)
            flags |= OS_WORKSTATION;
        else if (f.productType == 3)
            flags |= OS_SERVER;
        else if (f.productType == 2)
            flags |= OS_DOMAIN_CONTROLLER;
    } else if (f.registryType) {
        const CString type(f.registryType);
        if (type.CompareNoCase("WINNT") == 0)
            flags |= OS_WORKSTATION;
        else if (type.CompareNoCase("SERVERNT") == 0)
            flags |= OS_SERVER;
    }
    return flags;
}

BOOL MakeRandomId(char* id)
{
    if (!id || id[0] != '\0')
        return FALSE;
    BYTE random[32] = {};
    if (!FillRandomBytes(random, sizeof random)) {
        // The system's UUIDs were only locally unique: mix in another source,
        // so no byte of the id is left to chance or to uninitialised memory.
        std::random_device device;
        for (BYTE& b : random)
            b = static_cast<BYTE>(b ^ device());
    }
    // BytesToHex appends, so hex must start as an empty string. It holds all 64 digits; the id
    // keeps the first 30, which come from the first 15 random bytes.
    char hex[2 * sizeof random + 1] = "";
    BytesToHex(random, sizeof random, hex, sizeof hex);
    std::memcpy(id, hex, 30);
    id[30] = '\0';
    return TRUE;
}

int SplitByBar(char* text, char** pieces, int maximum, char** rest)
{
    if (!text)
        return 0;
    int count = 0;
    char* p = text;
    for (;;) {
        // The piece is stored before maximum is tested, so a maximum of 0 or less still uses one
        // slot. With maximum 2, "a|b|c" gives "a" and "b" and leaves rest at "c".
        pieces[count++] = p;
        while (*p && *p != '|')
            ++p;
        if (!*p) {
            if (rest)
                *rest = nullptr;
            return count;
        }
        *p++ = '\0';
        if (count >= maximum) {
            if (rest)
                *rest = p;
            return count;
        }
    }
}

int SelectEthernetAddresses(const AdapterFacts* adapters, int count, BYTE* out, size_t capacity)
{
    int stored = 0;
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
        const AdapterFacts& a = adapters[i];
        if (a.type != ADAPTER_TYPE_ETHERNET)
            continue;
        // Stops at the first Ethernet address that does not fit, even if a shorter one follows.
        // Addresses are packed with no lengths between them.
        if (used + a.addressLength > capacity)
            break;
        std::memcpy(out + used, a.address, a.addressLength);
        used += a.addressLength;
        ++stored;
    }
    return stored;
}
