# Renders a Markdown file with the CriticMarkup extension of PyMdown Extensions
# in the given mode ("accept", "reject" or "plain" for no extension) and
# prints the HTML. Exits 3 when the module is not installed.
import sys

try:
    import markdown
    import pymdownx.critic  # noqa: F401
except ImportError:
    sys.exit(3)

path, mode = sys.argv[1], sys.argv[2]
with open(path, encoding="utf-8") as f:
    text = f.read()
if mode == "plain":
    html = markdown.markdown(text)
else:
    html = markdown.markdown(text, extensions=["pymdownx.critic"],
                             extension_configs={"pymdownx.critic": {"mode": mode}})
sys.stdout.write(html)
