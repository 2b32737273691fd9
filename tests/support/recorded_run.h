// A short run as tarvel-io record writes it, for the tests that read or play one: IN 3 low and
// LVTTL 0 high at the start, IN 3 high at 1.5 ms, LVTTL 0 low at 2.5 ms, the end at 3 ms. The
// writer's own test (tests/recording/writer_test.cpp) writes it, byte for byte.
#pragma once

namespace tarvel::testing {

inline constexpr const char* RecordedRunVcd = R"($date 2026-12-25T06:00:00.000Z $end
$version tarvel-io 1.0.0 $end
$timescale 1 us $end
$scope module tarvel $end
$var wire 1 ! IN_3 $end
$var wire 1 " LVTTL_0 $end
$upscope $end
$enddefinitions $end
#0
$dumpvars
0!
1"
$end
#1500
1!
#2500
0"
#3000
)";

inline constexpr const char* RecordedRunCsv = "time,IN_3,LVTTL_0\n"
                                              "0.000000,0,1\n"
                                              "0.001500,1,1\n"
                                              "0.002500,1,0\n"
                                              "0.003000,1,0\n";

} // namespace tarvel::testing
