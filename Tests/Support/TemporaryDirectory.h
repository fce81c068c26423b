#pragma once
// A fresh directory under $TMPDIR (or /tmp) for a test's files, removed with everything in it at the end.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class FTemporaryDirectory
{
public:
    FTemporaryDirectory()
    {
        const char* Base = std::getenv("TMPDIR");
        std::string Pattern = std::string(Base && *Base ? Base : "/tmp") + "/kaz-test-XXXXXX";
        if (!mkdtemp(Pattern.data()))
        {
            throw std::runtime_error("mkdtemp failed for " + Pattern);
        }
        Path = Pattern;
    }
    FTemporaryDirectory(const FTemporaryDirectory&) = delete;
    FTemporaryDirectory& operator=(const FTemporaryDirectory&) = delete;
    ~FTemporaryDirectory()
    {
        std::error_code Ignored;
        std::filesystem::remove_all(Path, Ignored);
    }

    const std::string& GetPath() const { return Path; }
    std::string File(const std::string& Name) const { return Path + "/" + Name; }

private:
    std::string Path;
};
