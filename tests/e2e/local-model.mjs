// A stand-in for a model server on this computer (the Ollama protocol), on 127.0.0.1: its model
// list, a model's details and a streamed answer, with every request it was asked noted.

import { createServer } from "node:http";

export async function startLocalModel({ models = [], answer = "OK" } = {}) {
  const asked = [];
  // What the next answers say; a test may set it between its steps.
  const state = { answer };
  const server = createServer((request, response) => {
    asked.push(`${request.method} ${request.url}`);
    request.resume();
    request.on("end", () => {
      if (request.url === "/api/tags") {
        response.writeHead(200, { "content-type": "application/json" });
        response.end(JSON.stringify({ models: models.map((name) => ({ name })) }));
      } else if (request.url === "/api/show") {
        response.writeHead(200, { "content-type": "application/json" });
        response.end(JSON.stringify({ capabilities: ["completion"] }));
      } else if (request.url === "/api/chat") {
        response.writeHead(200, { "content-type": "application/x-ndjson" });
        const piece = { message: { content: state.answer }, done: false };
        const end = { message: { content: "" }, done: true, done_reason: "stop" };
        response.end(`${JSON.stringify(piece)}\n${JSON.stringify(end)}\n`);
      } else {
        response.writeHead(404);
        response.end();
      }
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    asked,
    answerWith: (text) => {
      state.answer = text;
    },
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
