#pragma once
// quorlax: the one header of the framework for checkers, validators,
// interactors, generators and scorers.
//
// The rooms, bottom to top: verdict vocabulary and messages; character
// sources and the stream record; the types of the other rooms; the
// process-wide objects; the verdict delivery; the reads; validator, option
// and scoring behaviour; registration; the generators' structures; and the
// exit-time guard.

// The includes read bottom to top, room by room.
// clang-format off
#include "verdict/result.h"
#include "verdict/message.h"
#include "verdict/quit.h"
#include "verdict/format.h"
#include "numbers/vtos.h"
#include "text/split.h"
#include "text/print.h"

#include "stream/input_stream_reader.h"
#include "stream/string_input_stream_reader.h"
#include "stream/read_log.h"
#include "stream/file_input_stream_reader.h"
#include "stream/buffered_file_input_stream_reader.h"
#include "stream/in_stream.h"
#include "pattern/random.h"
#include "pattern/pattern.h"
#include "validator/validator_bounds_hit.h"
#include "validator/validator.h"
#include "options/quorlax_opt.h"
#include "scoring/test_result.h"
#include "scoring/scorer_guard.h"
#include "startup/checker.h"
#include "startup/finalize_guard.h"

#include "startup/process_state.h"

#include "verdict/halt.h"
#include "verdict/verdict_decision.h"
#include "verdict/delivery.h"
#include "verdict/quit_family.h"
#include "verdict/encodings.h"

#include "stream/opening.h"
#include "stream/characters.h"
#include "stream/tokens.h"
#include "stream/pattern_reads.h"
#include "stream/batch_reads.h"

#include "numbers/integer.h"
#include "numbers/human_readable.h"
#include "numbers/ranged_integer.h"
#include "numbers/real.h"
#include "numbers/strict_real.h"
#include "numbers/batch_numbers.h"

#include "validator/bounds_and_features.h"
#include "validator/report_files.h"
#include "options/options.h"
#include "scoring/test_result_text.h"
#include "scoring/scorer.h"

#include "startup/version.h"
#include "startup/preconditions.h"
#include "startup/release_notes.h"
#include "startup/help.h"
#include "startup/test_case.h"
#include "startup/register_checker.h"
#include "startup/register_validator.h"
#include "startup/register_interactor.h"
#include "pattern/generator_registration.h"
#include "generate/edges.h"
#include "generate/trees.h"
#include "generate/graphs.h"
#include "generate/printing.h"
#include "startup/exit_action.h"
// clang-format on
