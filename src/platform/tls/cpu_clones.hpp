#pragma once
// For the key exchange's hot functions: on x86-64 Linux a second copy built for processors
// with AVX2, BMI1 and BMI2 (wider vectors, and-not and rotate in one instruction each),
// chosen once when the program loads; elsewhere the one portable copy.

#if defined(__x86_64__) && defined(__linux__)
#define VORIN_CPU_CLONES [[gnu::target_clones("default", "arch=x86-64-v3")]]
#else
#define VORIN_CPU_CLONES
#endif
