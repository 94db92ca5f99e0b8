// The string operations that run inside searching and sorting: FindText of
// a short pattern over every title of a full catalogue, and CompareText of
// neighbouring titles as a sort does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/strings.h"

namespace varnelle {
namespace {

constexpr int kTitles = 2500;
constexpr size_t kTitleLength = 60;

// 60-character titles of mixed-case words, with accented letters now and
// then; the same every run.
std::vector<std::string> MakeTitles() {
  static const char* const kWords[] = {"Gestion", "de", "STOCK", "Comptabilit\x82", "jeu", "Tableur",
                                       "\x90" "diteur", "texte", "DOS", "utilitaire", "Base", "donn\x82" "es"};
  std::vector<std::string> titles;
  uint32_t seed = 2718;
  for (int i = 0; i < kTitles; ++i) {
    std::string t;
    while (t.size() < kTitleLength) {
      seed = seed * 1103515245 + 12345;
      t += kWords[(seed >> 16) % (sizeof(kWords) / sizeof(kWords[0]))];
      t += ' ';
    }
    t.resize(kTitleLength);
    titles.push_back(t);
  }
  return titles;
}

void BM_FindTextOverTitles(benchmark::State& state) {
  const std::vector<std::string> titles = MakeTitles();
  // "tableur" occurs in some titles; "zzz" in none, so every position is scanned.
  const std::string pattern = state.range(0) == 0 ? "tableur" : "zzz";
  for (auto _ : state) {
    int hits = 0;
    for (const std::string& t : titles) hits += FindText(t, pattern, 1) != 0;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kTitles);
}
BENCHMARK(BM_FindTextOverTitles)->Arg(0)->Arg(1);

void BM_CompareTextOverTitles(benchmark::State& state) {
  const std::vector<std::string> titles = MakeTitles();
  for (auto _ : state) {
    int order = 0;
    for (int i = 1; i < kTitles; ++i) order += CompareText(titles[i - 1], titles[i], 1, 1, 60);
    benchmark::DoNotOptimize(order);
  }
  state.SetItemsProcessed(state.iterations() * (kTitles - 1));
}
BENCHMARK(BM_CompareTextOverTitles);

}  // namespace
}  // namespace varnelle
