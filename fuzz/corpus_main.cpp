// Runs a fuzz target once on each file named, or each file in each folder
// named, as libFuzzer does with -runs=0: the regression run of its corpus
// where the compiler has no libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

namespace {

void RunOn(const std::filesystem::path& File)
{
    std::ifstream Input(File, std::ios::binary);
    const std::vector<char> Bytes{std::istreambuf_iterator<char>(Input), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
}

}  // namespace

int main(int Argc, char** Argv)
{
    int Inputs = 0;
    for (int Index = 1; Index < Argc; ++Index) {
        const std::filesystem::path Named(Argv[Index]);
        if (!std::filesystem::exists(Named)) {
            std::fprintf(stderr, "%s: no such file or folder\n", Argv[Index]);
            return 1;
        }
        if (std::filesystem::is_directory(Named)) {
            for (const auto& Entry : std::filesystem::recursive_directory_iterator(Named))
                if (Entry.is_regular_file()) {
                    RunOn(Entry.path());
                    ++Inputs;
                }
        } else {
            RunOn(Named);
            ++Inputs;
        }
    }
    std::printf("Ran %d inputs\n", Inputs);
    return Inputs > 0 ? 0 : 1;
}
