/* The bounds of the fuzzer's coverage counters. Built without coverage, since
   the instrumented build must be the only one to name these section bounds. */
#include <stdint.h>

extern uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));

uint8_t* quorlax_fuzz_counters_begin(void) { return __start___sancov_cntrs; }
uint8_t* quorlax_fuzz_counters_end(void) { return __stop___sancov_cntrs; }
