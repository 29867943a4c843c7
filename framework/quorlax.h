#pragma once
// quorlax: the one header of the framework for checkers, validators,
// interactors, generators and scorers.
//
// The rooms, bottom to top; a header includes only its own room and the rooms
// below it: core (the shared vocabulary and records, and the process-wide
// objects), text, pattern, verdict, stream, numbers, compare (the comparisons
// checkers are built on), validator, options, scoring, generate, startup
// (registration, help and the exit-time guard).

// clang-format off
#include "core/code_generation.h"
#include "core/result.h"
#include "core/verdict_forms.h"
#include "core/judge.h"
#include "core/quit.h"
#include "core/input_stream_reader.h"
#include "core/in_stream.h"
#include "core/random.h"
#include "core/validator_bounds_hit.h"
#include "core/validator.h"
#include "core/quorlax_opt.h"
#include "core/test_result.h"
#include "core/scorer_guard.h"
#include "core/checker.h"
#include "core/finalize_guard.h"
#include "core/process_state.h"

#include "text/message.h"
#include "text/format.h"
#include "text/vtos.h"
#include "text/split.h"
#include "text/print.h"
#include "text/visible_bytes.h"

#include "pattern/pattern.h"

#include "verdict/halt.h"
#include "verdict/verdict_decision.h"
#include "verdict/delivery.h"
#include "verdict/quit_family.h"
#include "verdict/encodings.h"

#include "stream/string_input_stream_reader.h"
#include "stream/read_log.h"
#include "stream/size_bound.h"
#include "stream/file_input_stream_reader.h"
#include "stream/buffered_file_input_stream_reader.h"
#include "stream/opening.h"
#include "stream/characters.h"
#include "stream/token_text.h"
#include "stream/tokens.h"
#include "stream/pattern_reads.h"
#include "stream/batch_reads.h"

#include "numbers/nan.h"
#include "numbers/integer.h"
#include "numbers/human_readable.h"
#include "numbers/ranged_integer.h"
#include "numbers/real_text.h"
#include "numbers/real.h"
#include "numbers/strict_real.h"
#include "numbers/batch_numbers.h"

#include "compare/yes_no.h"
#include "compare/remaining_tokens.h"
#include "compare/token_comparison.h"

#include "validator/bounds_and_features.h"
#include "validator/report_files.h"

#include "options/options.h"

#include "scoring/test_result_text.h"
#include "scoring/scorer.h"

#include "generate/edges.h"
#include "generate/trees.h"
#include "generate/graphs.h"
#include "generate/printing.h"
#include "generate/number_theory.h"
#include "generate/anti_hash.h"
#include "generate/hash_table_keys.h"
#include "generate/geometry.h"
#include "generate/string_families.h"

#include "startup/version.h"
#include "startup/preconditions.h"
#include "startup/release_notes.h"
#include "startup/help.h"
#include "startup/test_case.h"
#include "startup/judge_command_line.h"
#include "startup/register_checker.h"
#include "startup/register_validator.h"
#include "startup/register_interactor.h"
#include "startup/register_generator.h"
#include "startup/register_scorer.h"
#include "startup/exit_action.h"
// clang-format on
