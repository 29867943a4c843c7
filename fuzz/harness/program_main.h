#pragma once
// Include a program's source after this header to call its main as
// quorlax_fuzz_program_main. The body becomes a void function, so that
// reaching its end means what it means in main, a return of 0. (A program
// whose main returns a value explicitly does not compile this way.)

void quorlax_fuzz_program_body(int argc, char* argv[]);

#define main(...)                                       \
    quorlax_fuzz_program_main(int argc, char* argv[]) { \
        quorlax_fuzz_program_body(argc, argv);          \
        return 0;                                       \
    }                                                   \
    void quorlax_fuzz_program_body(__VA_ARGS__)
