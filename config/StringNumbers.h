// Every string number of the language file, with the kinds of the arguments
// the programs format it with. The checked formatter takes a number's
// signature from here, and the language file is checked against it: each
// conversion of a text must fit the argument at its position.
#ifndef MORVIK_CONFIG_STRINGNUMBERS_H
#define MORVIK_CONFIG_STRINGNUMBERS_H

// Argument kinds a string number is formatted with: one character per argument, in order:
// 'i' a 32-bit integer (fits %d %i %u %x %X %c and their flags, width, precision, l/h prefixes),
// 's' a wide string (fits %s),
// 'f' a double (fits %f and its flags, width and precision): the figures of the memory window
//     and the volts and degrees of the uptime window.
// An empty signature: the string is formatted with no arguments (a % in it must be %%).
// NOT_A_FORMAT: the string is shown as it stands, never formatted.
// A text may leave arguments at the end unused: the names of built-in actions are all
// formatted with the action number, and only the name of an unknown action shows it.
struct StringNumberInfo {
    unsigned short number;
    const char* arguments;
};

extern const char NOT_A_FORMAT[];

// The entry of a string number, or null when no program uses that number.
const StringNumberInfo* FindStringNumber(unsigned short number);
// All entries, sorted by number.
unsigned StringNumberCount();
const StringNumberInfo* StringNumberAt(unsigned index);

#endif
