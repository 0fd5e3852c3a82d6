// Speed of listing a folder in the file-open dialog: 2,000 names, 1,000 loose files and 1,000
// members of a mounted archive, scanned, shown in the dialog's list box sorted by name and
// given back, against a plain std::sort of the same names without regard to case
// (`sort_over_listing`, the reference's time over ours).

#include "bench/PairTimer.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "rpg/core/bench/StoredZipWriter.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/text/StringList.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontFace.h"
#include "rpg/graphics2d/fonts/bench/FontBenchSupport.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/dialogs/FileOpenDialog.h"
#include "rpg/windows/lists/ListBox.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The first half of the names become loose files and the second half archive members, so both
// kinds are equally many.
constexpr int         kEachKind = 1000;

// The names in a shuffled order, written loose and into "Levels.zip" (mounted as "Levels/").
std::vector<std::string> PrepareDataFolder()
{
    static const PrivateScratchFolder folder("file-dialog-bench");
    static const std::vector<std::string> names = [] {
        const std::string path = folder.Path().string();
        std::filesystem::create_directories(path + "/Resources");
        std::filesystem::create_directories(path + "/Levels");
        std::filesystem::copy_file(BenchSystemFont, path + "/Resources/!default.ttf");
        std::vector<std::string> all;
        StoredZipMembers         zipped;
        // The fixed seed gives the same names in each run, which keeps results comparable.
        std::mt19937             random(5);
        for (int i = 0; i < 2 * kEachKind; ++i) {
            // One name in three starts with a capital, so sorting without regard to case has work
            // to do. The index at the end keeps names unique even when the random number repeats.
            std::string name = (i % 3 ? "map" : "Map") + std::to_string(random() % 100000) + "_" + std::to_string(i) + ".kiv";
            if (i < kEachKind)
                std::ofstream(path + "/Levels/" + name) << "x";
            else
                zipped.emplace_back(name, "x");
            all.push_back(std::move(name));
        }
        WriteStoredZip(path + "/Levels.zip", zipped);
        // Earlier mounts are dropped first, and the archive is already complete on disk when the
        // folder is mounted.
        UnmountAll();
        MountArchives(path.c_str(), true, false);
        GetFontFileList()->AddItem("!default.ttf");
        SetScreenBitsPerPixel(16);
        return all;
    }();
    return names;
}

class BenchDialog : public CJFileOpenDialog {
public:
    using CJFileOpenDialog::CJFileOpenDialog;
    void OnFileChosen(const char*) override {}
};

void BM_FileDialogListing(benchmark::State& state)
{
    const std::vector<std::string> names = PrepareDataFolder();
    auto font = std::make_unique<CFont>();
    font->SetPointSize(12.0f);
    CFrame frame;
    frame.Create(800, 600, 16);
    auto* screen = new CScreenWindow(&frame, font.get());
    std::uint32_t listed = 0;
    ReportSpeedRatio(
        state, "sort_over_listing",
        [&] {
            // A new dialog is made and destroyed in each run, so building and tearing it down
            // count towards the listing's time.
            auto* dialog = new BenchDialog(screen, "Select Map");
            screen->AddChildAtTop(dialog, 0, nullptr, 0, 0, kPlaceNoGrow);
            dialog->ShowFiles(false, "Levels/*.kiv", 0);
            // Without a list box the count is 0, which shows up in the reported counter.
            listed = dialog->GetList() ? dialog->GetList()->GetItemCount() : 0;
            bench::Hide(listed);
            dialog->Destroy();
        },
        [&] {
            // Each run sorts a new copy, because sorting an already sorted list would be a
            // different job. The copy is part of the reference's time.
            std::vector<std::string> sorted = names;
            benchmark::DoNotOptimize(sorted.data());
            std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
                // The largest possible length means that the names are compared to their ends.
                return StrCompareNoCaseN(a.c_str(), b.c_str(), SIZE_MAX) < 0;
            });
            benchmark::DoNotOptimize(sorted.data());
            benchmark::ClobberMemory();
        });
    state.counters["names"] = static_cast<double>(names.size());
    // The count from the last listing. It should equal the names counter, 2,000; a lower value
    // means that the timed work was incomplete.
    state.counters["listed"] = listed;
    // Done by hand while the frame and font, both locals of this function, are still alive.
    screen->Destroy();
}
BENCHMARK(BM_FileDialogListing)->Unit(benchmark::kMillisecond);

} // namespace
