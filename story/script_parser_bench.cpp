// Parsing speed of a long story script: load plus reading every command.
#include <benchmark/benchmark.h>

#include <string>

#include "story/script_diagnostics.h"
#include "story/script_parser.h"

namespace {

// A script of `lines` lines mixing the usual kinds of line.
std::string MakeScript(int lines) {
  std::string s;
  s.reserve(static_cast<size_t>(lines) * 40);
  s += "template fade\nbg FILE:{0} TIME:{1}\nwait TIME:{1}\nend\n";
  s += "#hero:X:100 Y:20 FILE:hero_a\n";
  int n = 6;
  for (int i = 0; n < lines; ++i) {
    // Ten kinds of line take turns, so labels, presets, if blocks, template calls and comments all
    // appear in a long script.
    switch (i % 10) {
      case 0: s += "_scene" + std::to_string(i) + ":\n"; break;
      case 1: s += "bg room" + std::to_string(i % 7) + " 500 // background\n"; break;
      case 2: s += ".bustshot2 CH:hero X:@20 TIME:300\n"; break;
      // The literal is split before "Aya" because a hex escape would take the "A" as a further
      // digit.
      case 3: s += "\xE3\x80\x90" "Aya\xE3\x80\x91\xEF\xBC\x9A" "Hello, this is line " + std::to_string(i) + "\n"; break;
      case 4: s += "and it continues here\n"; break;
      case 5: s += "if lflg[3] == 1 && lwrk[0] >= 2\n"; break;
      case 6: s += "lwrk[0] = lwrk[0] + 1\n"; break;
      case 7: s += "endif\n"; break;
      case 8: s += "fade hall 250\n"; break;
      default: s += "se FILE:\"door open\",VOL:80 /* note */\n"; break;
    }
    ++n;
  }
  return s;
}

void BM_ParseScript(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string script = MakeScript(lines);
  // Lives through the timed loop and discards script errors, so that reporting them does not count
  // as parsing.
  adv::ScopedScriptErrorHandler quiet([](std::string_view, std::string_view) {});
  size_t commands = 0;
  for (auto _ : state) {
    // A new parser per round, since templates and presets outlive a load and would carry over.
    adv::ScriptParser parser;
    parser.Load(script, "bench", 0);
    while (auto c = parser.Next()) {
      // Keeps the optimizer from dropping the otherwise unused command.
      benchmark::DoNotOptimize(c.get());
      ++commands;
    }
  }
  // Items are script lines, so the item rate reads as lines per second; the counter below gives
  // commands per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * lines);
  state.counters["commands"] = benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseScript)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
