// The fixed-deal file of a tester's build: section "Card" of "test.ini" in
// the folder of the running executable. Only the test configuration links
// this class (library rules_testdeal); the product never reads or writes
// the file.
#pragma once

#include "rules/TestDealStore.h"

#include <string>
#include <vector>

class CTestDealFile : public CTestDealStore {
public:
    // "test.ini" beside the running executable.
    CTestDealFile();
    explicit CTestDealFile(const std::string& path);

    const std::string& GetPath() const { return m_path; }

    int ReadInt(const char* key, int defaultValue) override;
    BOOL ReadText(const char* key, char* out, int outSize) override;
    BOOL WriteText(const char* key, const char* text) override;

private:
    std::vector<std::string> ReadLines() const;
    BOOL WriteLines(const std::vector<std::string>& lines) const;
    // The value of key in the section, FALSE when it has none.
    BOOL Find(const char* key, std::string& value) const;

    std::string m_path;
};
