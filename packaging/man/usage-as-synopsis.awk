# The command's help as help2man reads a synopsis: "usage:" and its forms,
# each joined onto one line, become "Usage: ..." and "  or: ..." lines.
function flush() {
  if (form != "") print (forms++ ? "  or: " : "Usage: ") form
  form = ""
}
NR == 1 && !/^usage:/ { print; next }
NR == 1 { sub(/^usage: */, ""); form = $0; in_usage = 1; next }
in_usage && /^  zelvik / { flush(); sub(/^ +/, ""); form = $0; next }
in_usage && /^ / { sub(/^ +/, ""); form = form " " $0; next }
in_usage { flush(); in_usage = 0 }
{ print }
END { flush() }
