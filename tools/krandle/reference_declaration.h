// A registry declaration string ("%KeyDown%key", "Text%x%y$text%centre_x=0") read as a person writes a
// call of the command.
#pragma once
#include <string>
#include <string_view>

// The command's name: the declaration without its result character and parameters.
std::string_view declarationName(std::string_view declaration);

// "Text x, y, text$ [, centre_x = 0, centre_y = 0]" for a statement, "Rnd#(from# [, to# = 0])" for a
// function: integer parameters and results carry no suffix, floats `#`, strings `$`; parameters with a
// default are in brackets.
std::string readableDeclaration(std::string_view declaration);
