# The formatting check: every source and header of the project as its .clang-format writes it.
# `bash scripts/format.sh` formats them; the check lists the files that differ.
add_test(NAME scripts_format_check COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/format.sh --check)
set_tests_properties(scripts_format_check PROPERTIES LABELS scripts)
